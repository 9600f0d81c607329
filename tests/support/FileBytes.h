#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);

// Succeeds when the file holds exactly these bytes; otherwise shows both as hex dumps and
// the first offset where they part.
::testing::AssertionResult FileHolds(const std::string& path, std::string_view expected);

// The number of file descriptors this process has open: a leaked handle shows here.
int OpenDescriptorCount();
