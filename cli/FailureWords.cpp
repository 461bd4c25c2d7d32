// The words quillbeck-cli gives a failure of one log.
#include "cli/FailureWords.h"

#include <array>
#include <new>
#include <string_view>

#include "logconv/base/InOutError.h"
#include "logconv/cabrillo/ContestExchange.h"
#include "logconv/cabrillo/SeriesEvidence.h"
#include "logconv/rewrite/FileRefusals.h"
#include "logconv/rewrite/WorkFileName.h"

namespace cli {

namespace {

// Every refusal says so: the log was left as it was.
constexpr std::string_view kNothingChanged = "nothing was changed";

// A refusal as a check tells it: a check changes nothing in any case, so the words say what a
// run would do, with the run's reason, from "a run would refuse this log: the log is ...".
logconv::Text AsARunWouldMeetIt(const logconv::Text& message) {
  logconv::Text reason = message;
  const std::size_t at = reason.find(kNothingChanged);
  // The words that lead to it: ", so ", "; ", " so ", ", and ".
  constexpr std::array<std::string_view, 4> kLeads = {", so ", "; ", " so ", ", and "};
  for (const std::string_view lead : kLeads) {
    if (at >= lead.size() &&
        std::string_view(reason).substr(at - lead.size(), lead.size()) == lead) {
      reason.erase(at - lead.size(), lead.size() + kNothingChanged.size());
      break;
    }
  }
  // "The log ..." reads on as "the log ...", a name such as "CONTEST:" keeps its case.
  if (reason.size() > 1 && reason[0] >= 'A' && reason[0] <= 'Z' &&
      ((reason[1] >= 'a' && reason[1] <= 'z') || reason[1] == ' ')) {
    reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  }
  // A reason that ended in a parenthesis got its full stop from the words cut off.
  if (!reason.empty() && reason.back() == ')') reason += '.';
  return "a run would refuse this log: " + reason;
}

FailureTold RunsWords(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const logconv::ContestSendsNoSerial& refusal) {
    return {refusal.ErrorCode(),
            refusal.Message() + "; --any-contest numbers it, if it really sent serial numbers"};
  } catch (const logconv::LogNotWritable& refusal) {
    return {refusal.ErrorCode(),
            "The log is read-only: this user may not write it, or it is on a disk that is "
            "read-only, so nothing was changed"};
  } catch (const logconv::LogHeldByAnother& refusal) {
    return {refusal.ErrorCode(),
            "Another program holds the log open, so nothing was changed: close that program, or "
            "let it finish, and try again"};
  } catch (const logconv::WorkFileIsAFolder& refusal) {
    return {refusal.ErrorCode(), "A folder named " + logconv::Text(logconv::kWorkFileName) +
                                     " stands beside the log, where Quillbeck makes its work "
                                     "file, so nothing was changed: rename that folder and try "
                                     "again"};
  } catch (const logconv::WorkFilePlaceRefused& refusal) {
    return {refusal.ErrorCode(), "The log's folder does not let Quillbeck make its work file " +
                                     logconv::Text(logconv::kWorkFileName) +
                                     " there (the folder is read-only, or this user may not "
                                     "write in it), so nothing was changed"};
  } catch (const logconv::ExchangeIsNoSeries& refusal) {
    return {refusal.ErrorCode(),
            refusal.Message() +
                "; --any-contest numbers it, if it really sent serial numbers that its logger "
                "wrote wrong"};
  } catch (const logconv::EInOutError& failure) {
    return {failure.ErrorCode(), failure.Message()};
  } catch (const std::bad_alloc&) {
    return {logconv::kErrorNotEnoughMemory, "Not enough memory"};
  } catch (const std::exception& failure) {
    return {logconv::kErrorGenFailure, failure.what()};
  } catch (...) {
    return {logconv::kErrorGenFailure, "An unexpected failure"};
  }
}

}  // namespace

FailureTold TellFailure(const std::exception_ptr& failure, bool check) {
  FailureTold told = RunsWords(failure);
  if (check && told.code != logconv::kErrorOperationAborted &&
      told.message.find(kNothingChanged) != logconv::Text::npos) {
    told.message = AsARunWouldMeetIt(told.message);
  }
  return told;
}

}  // namespace cli
