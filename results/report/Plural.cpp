/*
 * Chooses the noun's form from the count's last digits: 1 takes one, 2 to 4 few, except 11 to 14,
 * which take many.
 */
#include "results/Plural.h"

std::string CountOf(std::size_t count, const RussianNoun& noun) {
    const std::size_t lastTwo = count % 100, last = count % 10;
    const char* form = noun.many;
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            form = noun.one;
        else if (last >= 2 && last <= 4)
            form = noun.few;
    }
    return std::to_string(count) + " " + form;
}
