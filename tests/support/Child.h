#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs body in a forked child and returns the text it produced, so a test can change what
// only a child may change (its user, its limits) and still check the outcome in the parent.
// A child that dies reports "child died: ...".
std::string RunInChild(const std::function<std::string()>& body);

// In a child: gives up root for the unprivileged user "nobody", so permission bits apply.
// Returns false where that is not possible.
bool BecomeUnprivileged();

// In a child: becomes the user uid with primary group gid and the supplementary groups, none
// of which need an entry in the user database. Returns false where that is not possible.
bool BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {});
