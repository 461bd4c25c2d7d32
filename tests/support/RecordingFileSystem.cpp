// A file layer for tests that records, interposes and fails calls.
#include "tests/support/RecordingFileSystem.h"

#include <algorithm>

namespace testing_support {

// Wraps the host's file layer so that a test can watch the calls and break chosen ones. Each
// operation builds a text from its own name and the file names; Enter logs that text, runs a
// planned step and answers a planned code. A code other than 0 goes back to the caller without
// reaching the host, except in Close, which releases the handle regardless. Calls on a handle find
// their file name in names_, which the openings fill and a rename updates. Plans must be set
// before the calls they target.
void RecordingFileSystem::Before(const std::string& name, int n, std::function<void()> step) {
  plans_[{name, n}].step = std::move(step);
}

// Shares one entry with Before for the same name and n, so setting both runs the step and then
// fails the call.
void RecordingFileSystem::Fail(const std::string& name, int n, std::int32_t code) {
  plans_[{name, n}].code = code;
}

// Kept apart from an entry of FailWhereStarts even for the same start: the two are used up by two
// matching calls, in the order they were set.
void RecordingFileSystem::BeforeWhereStarts(const std::string& start, std::function<void()> step) {
  startPlans_.push_back({start, Plan{std::move(step), 0}});
}

void RecordingFileSystem::FailWhereStarts(const std::string& start, std::int32_t code) {
  startPlans_.push_back({start, Plan{nullptr, code}});
}

// A plan by beginning goes before a numbered one, and the call it takes is not counted. With
// FailWhereStarts("Write a", 5) and Fail("Write a.part", 1, 112), the first "Write a.part" answers
// 5, and the second, counted as 1, answers 112.
std::int32_t RecordingFileSystem::Enter(const std::string& name) {
  calls.push_back(name);
  for (auto planned = startPlans_.begin(); planned != startPlans_.end(); ++planned) {
    // Compares at position 0 only, as plain text: "Read" also takes "ReadAt temp.txt", while "Read
    // temp" does not.
    if (name.rfind(planned->first, 0) != 0) continue;
    // Copied and erased before the step runs: the step may itself set plans or make calls here,
    // which could invalidate the iterator or fire the same plan again.
    const Plan plan = planned->second;
    startPlans_.erase(planned);
    if (plan.step) plan.step();
    return plan.code;
  }
  // Raised before the look-up, so n starts at 1, and a step that repeats the same call gets the
  // next number instead of running itself again.
  const int n = ++seen_[name];
  const auto plan = plans_.find({name, n});
  if (plan == plans_.end()) return 0;
  if (plan->second.step) plan->second.step();
  return plan->second.code;
}

std::int32_t RecordingFileSystem::OpenRead(const logconv::Text& name,
                                           logconv::NativeHandle& handle) {
  return Opened("OpenRead", name, handle, [&] { return host_.OpenRead(name, handle); });
}

std::int32_t RecordingFileSystem::OpenPeek(const logconv::Text& name,
                                           logconv::NativeHandle& handle) {
  return Opened("OpenPeek", name, handle, [&] { return host_.OpenPeek(name, handle); });
}

std::int32_t RecordingFileSystem::OpenRewrite(const logconv::Text& name,
                                              logconv::NativeHandle& handle) {
  return Opened("OpenRewrite", name, handle, [&] { return host_.OpenRewrite(name, handle); });
}

std::int32_t RecordingFileSystem::OpenWriteFresh(const logconv::Text& name,
                                                 logconv::NativeHandle& handle, bool& created) {
  return Opened("OpenWriteFresh", name, handle,
                [&] { return host_.OpenWriteFresh(name, handle, created); });
}

std::int32_t RecordingFileSystem::OpenReplace(const logconv::Text& name,
                                              logconv::NativeHandle& handle, bool& created) {
  return Opened("OpenReplace", name, handle,
                [&] { return host_.OpenReplace(name, handle, created); });
}

void RecordingFileSystem::FailTruncateAfterTheCut(const std::string& name, int n,
                                                  std::int32_t code) {
  failAfterCutName_ = name;
  failAfterCut_[n] = code;
}

std::int32_t RecordingFileSystem::Truncate(logconv::NativeHandle handle) {
  if (const auto code = Enter("Truncate " + names_[handle])) return code;
  const std::int32_t cut = host_.Truncate(handle);
  if (names_[handle] != failAfterCutName_) return cut;
  // Counts only the cuts that got past Enter: with Fail set for the first Truncate and this plan
  // for number 1, the second Truncate is the one that cuts and then fails. A cut that the host
  // itself fails uses up a number and keeps the host's code.
  const auto planned = failAfterCut_.find(++truncatesSeen_);
  return cut == 0 && planned != failAfterCut_.end() ? planned->second : cut;
}

std::int32_t RecordingFileSystem::Rewind(logconv::NativeHandle handle) {
  if (const auto code = Enter("Rewind " + names_[handle])) return code;
  return host_.Rewind(handle);
}

std::int32_t RecordingFileSystem::Identify(logconv::NativeHandle handle,
                                           logconv::FileIdentity& identity) {
  if (const auto code = Enter("Identify " + names_[handle])) return code;
  return host_.Identify(handle, identity);
}

std::int32_t RecordingFileSystem::Read(logconv::NativeHandle handle, char* buffer, std::size_t size,
                                       std::size_t& got) {
  largestRead = std::max(largestRead, size);
  if (const auto code = Enter("Read " + names_[handle])) return code;
  return host_.Read(handle, buffer, size, got);
}

std::int32_t RecordingFileSystem::ReadAt(logconv::NativeHandle handle, std::int64_t offset,
                                         char* buffer, std::size_t size, std::size_t& got) {
  if (const auto code = Enter("ReadAt " + names_[handle])) return code;
  return host_.ReadAt(handle, offset, buffer, size, got);
}

std::size_t RecordingFileSystem::LargestWrite() const {
  // For an empty list max_element gives end(), which must not be dereferenced.
  return writeSizes.empty() ? 0 : *std::max_element(writeSizes.begin(), writeSizes.end());
}

std::int32_t RecordingFileSystem::Write(logconv::NativeHandle handle, const char* data,
                                        std::size_t size) {
  // Noted before Enter, so a step run at this write already sees its size, and writes made to fail
  // are in the list too.
  writeSizes.push_back(size);
  if (const auto code = Enter("Write " + names_[handle])) return code;
  return host_.Write(handle, data, size);
}

std::int32_t RecordingFileSystem::Flush(logconv::NativeHandle handle) {
  if (const auto code = Enter("Flush " + names_[handle])) return code;
  return host_.Flush(handle);
}

std::int32_t RecordingFileSystem::Close(logconv::NativeHandle handle) {
  const std::string name = names_[handle];
  names_.erase(handle);
  // The handle is released even when the test makes the call fail, as the host's would be.
  const auto code = Enter("Close " + name);
  const auto hostCode = host_.Close(handle);
  return code ? code : hostCode;
}

std::int32_t RecordingFileSystem::Erase(const logconv::Text& name) {
  if (const auto code = Enter("Erase " + name)) return code;
  return host_.Erase(name);
}

std::int32_t RecordingFileSystem::Names(const logconv::Text& name, logconv::NativeHandle handle) {
  if (const auto code = Enter("Names " + name)) return code;
  return host_.Names(name, handle);
}

std::int32_t RecordingFileSystem::EraseOpen(const logconv::Text& name, logconv::NativeHandle handle,
                                            logconv::Text& leftAs) {
  // Shares its text, and so its count, with Erase: number 2 of "Erase temp.txt" is the second
  // removal, whichever of the two made it.
  if (const auto code = Enter("Erase " + name)) return code;
  return host_.EraseOpen(name, handle, leftAs);
}

std::int32_t RecordingFileSystem::RenameOpen(const logconv::Text& name,
                                             logconv::NativeHandle handle,
                                             const logconv::Text& newName) {
  if (const auto code = Enter("Rename " + name + " " + newName)) return code;
  const auto code = host_.RenameOpen(name, handle, newName);
  // Later calls on this handle go by the new name: once a.part has become a.bak, its next write is
  // "Write a.bak". A failed rename keeps the old name.
  if (!code) names_[handle] = newName;
  return code;
}

std::int32_t RecordingFileSystem::CopyPermissions(logconv::NativeHandle from,
                                                  logconv::NativeHandle to) {
  if (const auto code = Enter("CopyPermissions " + names_[from] + " " + names_[to])) return code;
  return host_.CopyPermissions(from, to);
}

std::int32_t RecordingFileSystem::LookUp(const logconv::Text& path, logconv::EntryKind& kind) {
  if (const auto code = Enter("LookUp " + path)) return code;
  return host_.LookUp(path, kind);
}

std::int32_t RecordingFileSystem::LookAtEntry(const logconv::Text& name, logconv::EntryKind& kind) {
  if (const auto code = Enter("LookAtEntry " + name)) return code;
  return host_.LookAtEntry(name, kind);
}

std::int32_t RecordingFileSystem::FullName(const logconv::Text& name, logconv::Text& full) {
  if (const auto code = Enter("FullName " + name)) return code;
  return host_.FullName(name, full);
}

std::int32_t RecordingFileSystem::NamesBeginningWith(const logconv::Text& besideName,
                                                     const logconv::Text& prefix,
                                                     std::vector<logconv::Text>& names) {
  if (const auto code = Enter("NamesBeginningWith " + besideName + " " + prefix)) return code;
  return host_.NamesBeginningWith(besideName, prefix, names);
}

std::int32_t RecordingFileSystem::SamePlace(const logconv::Text& a, const logconv::Text& b,
                                            bool& same) {
  // The order of a and b is part of the text, so a plan must name them as the caller passes them.
  if (const auto code = Enter("SamePlace " + a + " " + b)) return code;
  return host_.SamePlace(a, b, same);
}

}  // namespace testing_support
