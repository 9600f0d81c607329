#pragma once

#include <string>
#include <string_view>

// Text as a sheet's cell holds it: the workbook's own escapes of characters escaped in turn,
// so that the cell reads back as the text, and no more characters than a cell holds (the
// first of them and "…").
void AsSheetText(std::string& text);

// A file's name as the system gave it may not be UTF-8: each byte that does not start or
// continue a UTF-8 character becomes U+FFFD, and control characters their pictures.
std::string Utf8FileName(std::string_view name);
