// What the class window's tests share: a model's rows as text, and every kind of change a log
// goes through while it is followed.
#pragma once

#include "log/ResultLog.h"
#include "results/ClassModel.h"
#include "results/RecordText.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Each row as "participant|finishes|note".
inline std::vector<std::string> Rows(const ClassModel& model) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < model.Rows(); ++row) {
        const LogRecord record = model.RecordAt(row);
        std::string finishes;
        for (int count : record.Finishes)
            finishes += (finishes.empty() ? "" : " ") + std::to_string(count);
        rows.push_back(record.Participant + "|" + finishes + "|" + RecordNote(record));
    }
    return rows;
}

inline std::vector<std::string> RowsOfWholeFile(const std::string& path) {
    ClassModel model;
    ResultLogReader reader(model);
    reader.Read(ReadBytes(path));
    reader.End();
    return Rows(model);
}

inline void Append(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

struct Step {
    const char* what;
    std::function<void(const std::string& log)> change;
    std::vector<std::string> rows;
    bool readAgain = false; // bytes already read changed: the log is read from its start
};

// Two runs under one pupil's names: either may hold the other's finishes.
inline const std::string Same =
    "есть другой участник с теми же фамилией и именем: чьи результаты чьи, по журналу не понять";

// Every kind of change a log goes through while it is followed; `other` is a file the steps
// may make and move over the log.
inline std::vector<Step> LogChanges(std::string other) {
    return {
        {"a registration",
         [](auto& p) { OpenHeader(p, "Ivanov", "Ivan"); },
         {"Ivanov Ivan||тест не закончен"}},
        {"a finish", [](auto& p) { AppendScore(p, 7); }, {"Ivanov Ivan|7|"}},
        {"a second finish", [](auto& p) { AppendScore(p, 8); }, {"Ivanov Ivan|7 8|"}},
        {"two more register",
         [](auto& p) {
             OpenHeader(p, "Petrova", "Olga");
             OpenHeader(p, "Sidorov", "Oleg");
         },
         {"Ivanov Ivan|7 8|", "Petrova Olga||тест не закончен", "Sidorov Oleg||тест не закончен"}},
        {"a finish after the others' records: the head repeated joins its registration",
         [](auto& p) { Append(p, "\r\nPetrova Olga 9"); },
         {"Ivanov Ivan|7 8|", "Petrova Olga|9|", "Sidorov Oleg||тест не закончен"}},
        {"her second finish, on her repeated record",
         [](auto& p) { Append(p, "10"); },
         {"Ivanov Ivan|7 8|", "Petrova Olga|9 10|", "Sidorov Oleg||тест не закончен"}},
        // Her run would have added its finish to her own record: this is another run.
        {"the same head again right after her own record",
         [](auto& p) { Append(p, "\r\nPetrova Olga 10"); },
         {"Ivanov Ivan|7 8|", "Petrova Olga|9 10|" + Same, "Sidorov Oleg||тест не закончен",
          "Petrova Olga|10|" + Same}},
        {"another program's bytes end in 0E",
         [](auto& p) { Append(p, "\r\nX Y 5\x0e tail"); },
         {"Ivanov Ivan|7 8|", "Petrova Olga|9 10|" + Same, "Sidorov Oleg||тест не закончен",
          "Petrova Olga|10|" + Same, "X Y|5|"}},
        {"a registration cuts the log at its 0E",
         [](auto& p) { OpenHeader(p, "Kim", "Ann"); },
         {"Ivanov Ivan|7 8|", "Petrova Olga|9 10|" + Same, "Sidorov Oleg||тест не закончен",
          "Petrova Olga|10|" + Same, "X Y|5|", "Kim Ann||тест не закончен"},
         true},
        {"the file replaced by another",
         [other](auto& p) {
             WriteBytes(other, "\r\nNovak Eva 3");
             std::filesystem::rename(other, p);
         },
         {"Novak Eva|3|"},
         true},
        {"the file cut short in place",
         [](auto& p) { std::filesystem::resize_file(p, 0); },
         {},
         true},
        {"written again after the cut",
         [](auto& p) { OpenHeader(p, "Lee", "Bo"); },
         {"Lee Bo||тест не закончен"}},
        {"the file removed", [](auto& p) { std::filesystem::remove(p); }, {}, true},
        {"made again",
         [](auto& p) { OpenHeader(p, "Ivanov", "Ivan"); },
         {"Ivanov Ivan||тест не закончен"},
         true},
    };
}

class ClassFollowTest : public DriveTest {};
