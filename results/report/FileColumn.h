#pragma once

// Given several logs, a report names each row's file in a column of its own.
enum class FileColumn { Without, With };
// Its heading and width are Column::File's (Schema.h).
