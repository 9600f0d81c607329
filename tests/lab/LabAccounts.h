#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A lab set up on this machine as its administrator does it, for one test (run as root):
// the writer's group, a pupil's account and a teacher's, made with groupadd and useradd; a
// set-group-ID copy of the tests' writer; and `ulmarika-lab setup` on a folder, whose setting
// the tests' writer reads. Everything made is removed again at the end.
class LabAccounts {
public:
    // writer: the tests' writer program (its setting is /run/ulmarika-lab-test/lab[-b].conf).
    LabAccounts();
    ~LabAccounts();
    LabAccounts(const LabAccounts&) = delete;
    LabAccounts& operator=(const LabAccounts&) = delete;

    // Empty when all is set up, else what failed.
    const std::string& Failure() const { return failure_; }

    // Runs `ulmarika-lab setup FOLDER` with the tests' writer (the one named by which: 0 or 1,
    // each with a setting of its own, as two machines have), giving the teachers' group its
    // rights or not (a file system without ACLs); empty text on success.
    enum class Rights { WithTeachers, WriterOnly };
    std::string Setup(const std::string& folder, int which = 0,
                      Rights rights = Rights::WithTeachers);

    // The set-group-ID copy of writer number which.
    std::string Writer(int which = 0) const;

    uid_t PupilUid() const { return pupilUid_; }
    gid_t PupilGid() const { return pupilGid_; }
    uid_t TeacherUid() const { return teacherUid_; }
    gid_t TeacherGid() const { return teacherGid_; }
    gid_t TeachersGroup() const { return teachersGid_; }
    // The pupil's own folder, as his home would be.
    const std::string& PupilHome() const { return home_; }

    static constexpr const char* WriterGroup = "ulmk-writer";
    static constexpr const char* Teachers = "ulmk-teachers";
    static constexpr const char* Pupil = "ulmk-pupil";
    static constexpr const char* Teacher = "ulmk-teacher";

private:
    std::string failure_;
    std::string bin_;
    std::string home_;
    uid_t pupilUid_ = 0, teacherUid_ = 0;
    gid_t pupilGid_ = 0, teacherGid_ = 0, teachersGid_ = 0;
};

// Runs a command and waits for it; its exit status (-1 when it could not run), what it
// printed in out.
int RunCommand(const std::vector<std::string>& command, std::string* out = nullptr);
