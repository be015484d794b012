#pragma once

#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "RecordingUserInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A generator on an open project with the usual prefixes (str, lng, bln, col,
// obj, ...; the Other prefix empty) and an empty class list.
class GeneratorTest : public ::testing::Test {
protected:
    GeneratorTest();

    // A class appended to the project's class list.
    std::shared_ptr<JOVClass> AddClass(const std::string& ClassName, const std::string& CollectionName,
                                       const std::string& ParentClassName = {});

    // A property added under its name: in the class, readable and writable,
    // Public, then changed by `configure`.
    static std::shared_ptr<MOXProperty> AddProperty(JOVClass& Class, const std::string& PropertyName,
                                                    const std::string& DataType,
                                                    const std::function<void(MOXProperty&)>& configure = {});
    // A built-in property (Modified, Deleted, FormatProperties, Document).
    static void AddBuiltInProperty(JOVClass& Class, const std::string& PropertyName,
                                   const std::string& DataType);
    static std::shared_ptr<moxEvent> AddEvent(JOVClass& Class, const std::string& EventName, bool PlusEvent);
    static void AddMethod(JOVClass& Class, const std::string& MethodName);
    // A primary key (KeyType 0) or identity key (1) over the columns.
    static void AddKey(JOVClass& Class, std::int32_t KeyType, const std::vector<std::string>& columns);

    // The class the whole-section fixtures show: a top-level Customer with
    // built-in events and properties, properties of every kind, lookups, a
    // primary key and two child classes (Order, Contact).
    std::shared_ptr<JOVClass> AddCustomerWithChildren();

    static std::vector<std::string> Texts(const MOXOutputs& lines);

    RecordingUserInterface ui;
    ProgramContext context{ui};
    MOXProject& project;
    JOVClasses& classes;
    CodeGeneration generator{context};
};
