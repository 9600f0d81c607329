#pragma once

#include <cstdint>
#include <string>

// Where a lab is set up, the log is written by the lab's writer program, which alone may
// write the lab's folder; this run keeps only the token the writer gave for its record, so
// that the next finish lands on it. Where none is set up (or the writer is not installed),
// the program writes its own log.
enum class LabOutcome { NoLab, Written };

// The writer's failure is raised as EInOutError with its code, as the log's own would be.
LabOutcome LabOpenHeader(const std::string& surname, const std::string& firstName);
LabOutcome LabAppendScore(std::int32_t count);

// As at the program's start: no names, no token.
void ForgetLabRecord();
