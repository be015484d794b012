#pragma once

#include "ReservedWords.h"

#include <string>
#include <string_view>

// What the generated language takes as a name, over model text
// (Windows-1252 bytes).

// Whether the byte is a letter of Windows-1252: an ASCII letter, or one of
// the accented and other Latin letters above 127 (such as "ß", "é", "Œ").
bool IsWindows1252Letter(char c);

// A name: a letter, then letters, digits and underscores.
bool IsGeneratedName(std::string_view Text);
// A type: one name, or names joined by full stops ("ADODB.Recordset").
bool IsGeneratedTypeName(std::string_view Text);
// A prefix: letters, digits and underscores, none at all included.
bool IsGeneratedPrefix(std::string_view Text);

// Each raises NameRefused naming What and the text when the text is not of
// its kind; an empty text passes where AllowEmpty says it has a meaning.
// A name is also no reserved word and at most 255 characters long.
void RefuseNonName(const std::string& Text, const std::string& What, bool AllowEmpty = false);
// A scope: Public, Private or Friend in any letter case, or empty for the
// writer's default.
void RefuseNonScope(const std::string& Text, const std::string& What);
void RefuseNonTypeName(const std::string& Text, const std::string& What);
void RefuseNonPrefix(const std::string& Text, const std::string& What);
