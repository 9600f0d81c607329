#pragma once

// Readies the standard output for text that is UTF-8 byte for byte, CSV's CR LF included:
// on Windows it stops the C run-time from turning LF into CR LF and has a console show UTF-8;
// elsewhere the terminal already takes the bytes as they are.
void PrepareStandardOutput();
