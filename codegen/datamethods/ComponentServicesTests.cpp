/*
 * Reads the project settings that decide whether the data methods write through Component
 * Services, and whether they also read through it rather than directly.
 */
#include "CodeGeneration.h"
#include "MOXProject.h"

bool CodeGeneration::WriteTest() const {
    return Project().MTSEnabled;
}

bool CodeGeneration::ReadTest() const {
    return Project().MTSEnabled && !Project().MTSDontRetrieve;
}
