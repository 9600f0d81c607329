/*
 * Builds a synthetic result log of an exact byte size for the benchmarks. A fixed-seed Mersenne
 * Twister picks a surname and a first name from small tables for each record, then writes zero to
 * three score digits. The log is cut to the requested size at the end.
 */
#include "bench/LargeLog.h"

#include <random>
#include <vector>

namespace {

// Names in Windows-1251, as the program writes them.
const std::vector<std::string> Surnames = {
    "\xC8\xE2\xE0\xED\xEE\xE2",                                 // Иванов
    "\xCF\xE5\xF2\xF0\xEE\xE2\xE0",                             // Петрова
    "\xD1\xE8\xE4\xEE\xF0\xEE\xE2",                             // Сидоров
    "\xCA\xF3\xE7\xED\xE5\xF6\xEE\xE2\xE0",                     // Кузнецова
    "\xD1\xEC\xE8\xF0\xED\xEE\xE2",                             // Смирнов
    "\xC2\xE0\xF1\xE8\xEB\xFC\xE5\xE2",                         // Васильев
    "\xCD\xEE\xE2\xE8\xEA\xEE\xE2\xE0",                         // Новикова
    "\xD0\xEE\xE6\xE4\xE5\xF1\xF2\xE2\xE5\xED\xF1\xEA\xE8\xE9", // Рождественский
};
const std::vector<std::string> FirstNames = {
    "\xC8\xE2\xE0\xED",                     // Иван
    "\xC0\xED\xED\xE0",                     // Анна
    "\xCF\xB8\xF2\xF0",                     // Пётр
    "\xCE\xEB\xFC\xE3\xE0",                 // Ольга
    "\xC5\xEA\xE0\xF2\xE5\xF0\xE8\xED\xE0", // Екатерина
    "\xD1\xE5\xF0\xE3\xE5\xE9",             // Сергей
};

} // namespace

std::string MakeLog(std::size_t size) {
    std::mt19937 random(20261217);
    // Gives a value from 0 to n − 1. n must be at least 1.
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::string log;
    // The loop can overshoot the requested size by up to one record before the cut.
    log.reserve(size + 64);
    while (log.size() < size) {
        log += "\r\n" + Surnames[pick(Surnames.size())] + " " +
               FirstNames[pick(FirstNames.size())] + " ";
        int count = 0;
        // Between zero and three finishes per record. Each adds a value from 0 to 10 − count, so
        // the running score never falls and never exceeds 10. From 0 a draw of 7 is possible,
        // after which the next step adds 0 to 3. Each score is appended directly after the last,
        // with no separator.
        for (std::size_t finishes = pick(4); finishes > 0; --finishes) {
            count += static_cast<int>(pick(static_cast<std::size_t>(11 - count)));
            log += std::to_string(count);
        }
    }
    // The cut can end the log partway through a record.
    log.resize(size);
    return log;
}
