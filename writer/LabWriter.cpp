#include "writer/LabWriter.h"

#include "log/OwnRecord.h"
#include "platform/EInOutError.h"
#include "platform/TextFile.h"
#include "writer/LabRequest.h"
#include "writer/LabSetting.h"
#include "writer/SipHash.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* LogName = "result.log";
// The key that signs the tokens, beside the log where only the writer's group reaches it.
constexpr const char* KeyName = "writer.key";

void Tell(const std::string& problem) {
    std::fprintf(stderr, "ulmarika-writer: %s\n", problem.c_str());
}

std::string Error(int code) {
    return "error " + std::to_string(code) + "\n";
}

// Gives up the group's right for good: real, effective and saved group alike. The kernel
// keeps a process that changed its groups undumpable, so its caller can neither trace it nor
// reach its descriptors; it is made sure of here.
bool DropGroup(bool privileged) {
    const gid_t caller = ::getgid();
    if (::setresgid(caller, caller, caller) != 0 || ::getegid() != caller)
        return false;
    gid_t real, effective, saved;
    if (::getresgid(&real, &effective, &saved) != 0 || saved != caller)
        return false;
    if (privileged && ::prctl(PR_GET_DUMPABLE) != 0)
        return ::prctl(PR_SET_DUMPABLE, 0) == 0;
    return true;
}

// The key, made on the first request; empty where it cannot be read whole (no token then
// counts, and every finish writes its head again).
SipKey LoadKey(const std::string& folder, bool& whole) {
    SipKey key{};
    whole = false;
    const std::string path = folder + "/" + KeyName;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        const int made =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0640);
        if (made >= 0) {
            SipKey fresh{};
            const bool random =
                ::getrandom(fresh.data(), fresh.size(), 0) == static_cast<ssize_t>(fresh.size());
            const bool written =
                random &&
                ::write(made, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) &&
                ::fsync(made) == 0;
            ::close(made);
            if (!written)
                ::unlink(path.c_str());
        }
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        return key;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        whole = ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    return key;
}

// The token of a log's end: which file, its size, and a tag over both and the head, made
// with the key. Only a token the writer gave out after writing that head checks.
struct End {
    std::uint64_t volume = 0, index = 0, size = 0;
};

std::uint64_t Tag(const SipKey& key, const End& end, const std::string& head) {
    std::string data = std::to_string(end.volume) + "." + std::to_string(end.index) + "." +
                       std::to_string(end.size) + "." + head;
    return SipHash(key, data);
}

std::string MakeToken(const SipKey& key, const End& end, const std::string& head) {
    char tag[17];
    std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(Tag(key, end, head)));
    return std::to_string(end.volume) + "." + std::to_string(end.index) + "." +
           std::to_string(end.size) + "." + tag;
}

bool ParseToken(const std::string& token, End& end, std::uint64_t& tag) {
    const char* at = token.data();
    const char* const last = token.data() + token.size();
    std::uint64_t* fields[] = {&end.volume, &end.index, &end.size};
    for (std::uint64_t* field : fields) {
        const auto r = std::from_chars(at, last, *field);
        if (r.ec != std::errc() || r.ptr == last || *r.ptr != '.')
            return false;
        at = r.ptr + 1;
    }
    if (last - at != 16)
        return false;
    const auto r = std::from_chars(at, last, tag, 16);
    return r.ec == std::errc() && r.ptr == last;
}

// The log's own last bytes end with this head and digits after it; or hold no line break at
// all (a record longer than the look, which the token vouches for).
bool EndsWithRecord(std::string_view tail, const std::string& head, bool fullLook) {
    const auto start = tail.rfind("\r\n");
    if (start == std::string_view::npos)
        return fullLook;
    const std::string_view record = tail.substr(start);
    if (record.substr(0, head.size()) != head)
        return false;
    const std::string_view digits = record.substr(head.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool OwnEnd(const LabRequest& request, const TextFile::FileEnd& found, const SipKey& key,
            bool keyWhole, const std::string& head) {
    End claimed;
    std::uint64_t tag = 0;
    if (!keyWhole || !found.Seen || !ParseToken(request.token, claimed, tag))
        return false;
    if (claimed.volume != found.Volume || claimed.index != found.Index ||
        claimed.size != found.Size || Tag(key, claimed, head) != tag)
        return false;
    return EndsWithRecord(found.Tail(), head, found.LastSize == TextTail::Window);
}

std::string Write(const LabRequest& request, const std::string& log, const SipKey& key,
                  bool keyWhole, bool privileged) {
    OwnRecord record;
    record.Registering(request.surname, request.firstName);
    const std::string& head = record.Head();
    TextFile file;
    file.Assign(log);
    if (request.step == LabRequest::Step::Head && !FileExists(log)) {
        file.Rewrite();
        file.Check();
        file.Close();
        file.Check();
    }
    file.Append();
    file.Check();
    if (!DropGroup(privileged)) {
        Tell("cannot give up the writer's group");
        return Error(LabCode::Refused);
    }
    const TextFile::FileEnd found = file.EndFound();
    std::string bytes;
    if (request.step == LabRequest::Step::Head || !OwnEnd(request, found, key, keyWhole, head))
        bytes = head;
    if (request.step == LabRequest::Step::Score)
        bytes += std::to_string(request.count);
    file.WriteText(bytes);
    file.Check();
    file.Close();
    file.Check();
    if (!found.Seen || !keyWhole)
        return "ok -\n";
    return "ok " + MakeToken(key, {found.Volume, found.Index, found.Size + bytes.size()}, head) +
           "\n";
}

} // namespace

std::string ServeLabRequest(const std::string& settingPath, const std::vector<std::string>& args) {
    const gid_t writerGroup = ::getegid();
    const bool privileged = writerGroup != ::getgid();
    // What the writer creates is for its group alone; the caller's umask does not decide it.
    ::umask(007);
    const LabSetting setting = ReadLabSetting(settingPath);
    if (setting.state == LabSetting::State::NoLab)
        return "nolab\n";
    if (setting.state == LabSetting::State::Refused) {
        Tell(setting.problem);
        return Error(LabCode::Refused);
    }
    std::string problem;
    const auto request = ParseLabRequest(args, problem);
    if (!request) {
        Tell(problem);
        return Error(LabCode::InvalidRequest);
    }
    if (problem = FolderProblem(setting.folder, writerGroup); !problem.empty()) {
        Tell(problem + " (the lab's log is not written there)");
        return Error(LabCode::Refused);
    }
    const std::string log = setting.folder + "/" + LogName;
    struct stat st {};
    if (::lstat(log.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Tell(log + ": not a regular file (a link, a folder or a device is never written)");
        return Error(LabCode::Refused);
    }
    bool keyWhole = false;
    const SipKey key = LoadKey(setting.folder, keyWhole);
    try {
        return Write(*request, log, key, keyWhole, privileged);
    } catch (const EInOutError& e) {
        return Error(e.ErrorCode());
    }
}
