#pragma once

#include "JOVClass.h"

// Field-by-field comparisons of model entries: every field the project data
// file stores, and the entries of every child list in order. Working fields
// of the code writers are left out.
void ExpectSameProperty(const MOXProperty& a, const MOXProperty& b);
void ExpectSameParameter(const MOXParameter& a, const MOXParameter& b);
void ExpectSameStoredProcedure(const SP& a, const SP& b);
void ExpectSameMethod(const MOXMethod& a, const MOXMethod& b);
void ExpectSameEvent(const moxEvent& a, const moxEvent& b);
void ExpectSameClass(const JOVClass& a, const JOVClass& b);

// No entry, child list or stored procedure of one class is an object of the other.
void ExpectNothingShared(const JOVClass& a, const JOVClass& b);
