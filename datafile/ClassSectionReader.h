#pragma once

#include "JOVClasses.h"
#include "KeyFields.h"
#include "MOXProject.h"
#include "ProgramContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MOXFileManagement;

// Reads the class section of a data file: cuts the section out of the rest
// of the file, splits it into lines and walks them with one line index,
// recognising each block by the beginning of its opening line. A class joins
// the class list, and its names the project's name registry, when its
// closing line is reached. Raises every error it meets.
class ClassSectionReader {
public:
    ClassSectionReader(const ProgramContext& context, MOXFileManagement& manager, JOVClasses& classes,
                       MOXProject& project);

    // Reads the classes from the text that follows the project section.
    void Read(const std::string& rest);

private:
    const std::string& Current() const;
    bool At(std::string_view prefix) const;
    void Advance() { ++index_; }
    // The current line from its 1-based character position on.
    std::string CurrentFrom(std::size_t position) const;
    template <class Owner> void ReadKeyLine(const std::vector<KeyField<Owner>>& fields, Owner& owner) const;

    void MainStep();
    void ReadClassHeader();
    void FinishClass();
    void ReadKey();
    void ReadRelationship();
    std::shared_ptr<MOXColumn> ReadColumn(std::string_view closing, bool withJoinColumn);
    void ReadProperty();
    void ReadLookupField(MOXProperty& property);
    void ReadMethod();
    void ReadStoredProcedure(MOXMethod& method);
    void ReadArgumentList(const std::function<void(const MOXParameter&)>& add);
    MOXParameter ReadArgument();
    void ReadEvent();
    bool RegisterMember(const std::string& name);

    const ProgramContext* context_;
    MOXFileManagement* manager_;
    JOVClasses* classes_;
    MOXProject* project_;
    std::vector<std::string> lines_;
    std::size_t index_ = 1;
    std::shared_ptr<JOVClass> class_;
    bool classOpen_ = false; // a class header was read and its closing line not yet
};
