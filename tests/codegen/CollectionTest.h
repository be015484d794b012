#pragma once

#include "GeneratorTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// A project of four generations, Order > OrderLine > LineNote > NoteTag, whose
// middle class OrderLine shows every kind of collection line.
class CollectionTest : public GeneratorTest {
protected:
    // The relationship of a child to its parent's table: pairs of the child's
    // column and the parent's column.
    static void AddRelationship(JOVClass& Class, const std::string& KeyName,
                                const std::string& ParentTableName,
                                const std::vector<std::pair<std::string, std::string>>& columns);

    // OrderLine on the table "Order Lines": a two-column primary key, a Long
    // and a String relationship column, a lookup whose field name collides
    // with an own column, Variant, object, read-only and built-in properties,
    // the events RecordAdded and ErrorOccurred, and a child with a child.
    std::shared_ptr<JOVClass> AddOrderLineFamily();

    // The collection module after its header: declarations, properties and
    // methods in one list.
    MOXOutputs CollectionModule(const JOVClass& Class);

    // The lines of a list that start with the given text, indentation ignored.
    static std::vector<std::string> LinesStartingWith(const MOXOutputs& lines, const std::string& start);
};
