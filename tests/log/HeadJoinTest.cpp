// A log that a class shared, read back with each participant once. The cases of whole logs, as
// the teacher's command and window both show them, are in tests/results/SameJoinTest.cpp; here
// the rule against runs written as the program writes, and the stream's own duties: notes in
// their place, and records passed on while the log is still read.
#include "log/HeadJoin.h"
#include "log/JoinRule.h"
#include "log/ResultLogReader.h"
#include "tests/support/InterleavedRuns.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Each record passed on as "number participant: finishes", or "note kind at offset".
class Lines : public LogSink {
public:
    std::vector<std::string> lines;
    std::vector<std::size_t> offsets;

    void Record(const LogRecord& record) override {
        std::string line = std::to_string(record.Number) + " " + record.Participant + ":";
        for (int count : record.Finishes)
            line += " " + std::to_string(count);
        lines.push_back(line);
        offsets.push_back(record.Offset);
    }
    void Note(const LogNote& note) override {
        lines.push_back("note " + std::to_string(static_cast<int>(note.What)) + " at " +
                        std::to_string(note.Offset));
    }
};

std::string Shown(const std::string& bytes) {
    std::string shown;
    for (char c : bytes)
        shown += c == '\r'   ? std::string("\\r")
                 : c == '\n' ? std::string("\\n")
                             : std::string(1, c);
    return shown;
}

TEST(HeadJoin, KeepsNotesInTheirPlaceAmongTheRecordsWhateverThePieces) {
    const std::string log = "junk\r\nA a \r\nB b \r\nA a 7\x0E cut";
    const std::vector<std::string> expected = {"note 1 at 0", "1 A a: 7", "2 B b:", "note 2 at 23"};
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, log.size()}) {
        Lines lines;
        HeadJoin join(lines);
        ResultLogReader reader(join);
        for (std::size_t at = 0; at < log.size(); at += piece)
            reader.Read(std::string_view(log).substr(at, piece));
        reader.End();
        join.End();
        EXPECT_EQ(lines.lines, expected) << "pieces of " << piece;
    }
}

// Memory stays bounded only where a participant is passed on once it is out of reach: after
// each record, every participant that began more than the reach before it has been passed on.
TEST(HeadJoin, PassesOnWhatIsOutOfReachBeforeTheEnd) {
    const std::string log = DrawRuns(7, 60, 8).Bytes();
    const LogContents contents = ReadResultLog(log);
    constexpr std::size_t Reach = 60;
    Lines all;
    HeadJoin whole(all, Reach);
    for (const LogRecord& record : contents.Records)
        whole.Record(record);
    whole.End();

    Lines lines;
    HeadJoin join(lines, Reach);
    for (const LogRecord& record : contents.Records) {
        join.Record(record);
        const std::set<std::size_t> passed(lines.offsets.begin(), lines.offsets.end());
        for (const std::size_t begun : all.offsets)
            if (begun + Reach < record.Offset && passed.count(begun) == 0)
                FAIL() << "the participant at " << begun << " is still held at " << record.Offset
                       << " in " << Shown(log);
    }
    join.End();
    EXPECT_EQ(lines.lines, all.lines);
}

// A log of a few names repeated, as a benchmark makes, keeps only so many of each open: the
// oldest is passed on once as many later ones of its names have started.
TEST(HeadJoin, PassesOnTheOldestOfTooManyOfTheSameNames) {
    std::string log = "\r\nA a 0";
    for (std::size_t later = 1; later < JoinRule::MostOfTheSameNames; ++later)
        log += "\r\nA a ";
    Lines lines;
    HeadJoin join(lines);
    const LogContents contents = ReadResultLog(log);
    for (const LogRecord& record : contents.Records)
        join.Record(record);
    EXPECT_TRUE(lines.lines.empty()) << "one too few later ones";
    join.Record(ReadResultLog(log + "\r\nA a ").Records.back());
    EXPECT_EQ(lines.lines, std::vector<std::string>{"1 A a: 0"});
}

// The rule's decisions on records, by the records' own numbers, as a reader keeps them.
class RuleOnRecords : private JoinRule::Names {
public:
    explicit RuleOnRecords(std::vector<LogRecord> records) : records_(std::move(records)) {
        JoinRule rule(*this);
        owner.resize(records_.size());
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const JoinRule::Decision decision = rule.Take(records_[i], i);
            owner[i] = decision.participant;
            if (decision.maybeNewRun)
                newRun.insert(decision.participant);
            sameNames.insert(decision.sameNames.begin(), decision.sameNames.end());
        }
    }

    std::vector<JoinRule::Id> owner; // the participant of each record
    std::set<JoinRule::Id> newRun;   // joined a record that may be a new run
    std::set<JoinRule::Id> sameNames;

private:
    std::string_view Of(JoinRule::Id id) const override { return records_[id].Participant; }
    std::vector<LogRecord> records_;
};

// Runs drawn from seeds, each written as the program writes: a participant takes one run's
// finishes, and a run's finishes stand on one participant, or the participants say that they
// rest on a guess. Where only one run has the names, there is nothing to guess.
TEST(JoinRule, JoinsEachRunsFinishesOrSaysWhereItGuessed) {
    int mixed = 0;
    int guessedRetakes = 0;
    for (const int names : {2, 5, 1000}) {
        for (std::uint32_t seed = 1; seed <= 150; ++seed) {
            const InterleavedRuns runs = DrawRuns(seed, names == 2 ? 24 : 12, names);
            const std::string log = runs.Bytes();
            const LogContents contents = ReadResultLog(log);
            ASSERT_EQ(contents.Records.size(), runs.recordRun.size()) << Shown(log);
            const RuleOnRecords rule(contents.Records);

            std::map<JoinRule::Id, std::set<std::size_t>> runsOf;         // of each participant
            std::map<std::size_t, std::set<JoinRule::Id>> participantsOf; // of each run
            std::map<std::string, std::set<std::size_t>> runsNamed;
            for (std::size_t run = 0; run < runs.names.size(); ++run)
                runsNamed[runs.names[run]].insert(run);
            for (std::size_t i = 0; i < contents.Records.size(); ++i) {
                const std::size_t run = runs.recordRun[i];
                ASSERT_EQ(contents.Records[i].Participant + " ", runs.names[run] + " ");
                if (runsNamed[runs.names[run]].size() == 1) {
                    participantsOf[run].insert(rule.owner[i]);
                    EXPECT_EQ(rule.sameNames.count(rule.owner[i]), 0u)
                        << "seed " << seed << ", record " << i + 1 << " in " << Shown(log);
                }
                if (!contents.Records[i].Finishes.empty()) {
                    runsOf[rule.owner[i]].insert(run);
                    participantsOf[run].insert(rule.owner[i]);
                }
            }
            const auto doubted = [&](JoinRule::Id participant) {
                return rule.newRun.count(participant) + rule.sameNames.count(participant) > 0;
            };
            for (const auto& [participant, from] : runsOf) {
                if (from.size() > 1) {
                    ++mixed;
                    EXPECT_TRUE(doubted(participant))
                        << "seed " << seed << ": participant " << participant + 1
                        << " holds the finishes of " << from.size() << " runs in " << Shown(log);
                }
            }
            for (const auto& [run, on] : participantsOf) {
                if (runsNamed[runs.names[run]].size() == 1) {
                    EXPECT_EQ(on.size(), 1u) << "seed " << seed << ": run " << run << " alone "
                                             << "under its names is split in " << Shown(log);
                }
                if (on.size() > 1) {
                    for (const JoinRule::Id participant : on)
                        EXPECT_TRUE(doubted(participant))
                            << "seed " << seed << ": run " << run << " is split over " << on.size()
                            << " participants in " << Shown(log);
                }
            }
            guessedRetakes += static_cast<int>(rule.newRun.size());
        }
    }
    // The draws reach the cases that need a guess at all.
    EXPECT_GT(mixed, 0);
    EXPECT_GT(guessedRetakes, 0);
}

} // namespace
