// The contests whose exchange holds no serial number for any entrant, each from its rules.
#include "logconv/cabrillo/ContestExchange.h"

#include <array>

#include "logconv/base/Text.h"
#include "logconv/cabrillo/HeaderLine.h"

namespace logconv {

namespace {

struct ContestRow {
  std::string_view contest;  // as the Cabrillo CONTEST: tag names it
  std::string_view exchange;
};

// Only contests whose rules give no entrant a serial number: where some entrants send one
// (CQ WPX, the ARRL 10-Meter and RTTY Roundup contests for DX, WAE, RDXC, the national DX
// contests whose foreign entrants number their contacts) numbering a log may be right.
constexpr std::array<ContestRow, 11> kContests{{
    // CQ World-Wide DX Contest rules, Contest Exchange: signal report and CQ zone.
    {"CQ-WW-CW", "the CQ zone"},
    {"CQ-WW-SSB", "the CQ zone"},
    // CQ World-Wide RTTY DX Contest rules: signal report and CQ zone, and in the USA and
    // Canada the state or province as well.
    {"CQ-WW-RTTY", "the CQ zone"},
    // IARU HF World Championship rules, Exchange: signal report and ITU zone; the
    // headquarters stations of IARU member societies send their society's abbreviation.
    {"IARU-HF", "the ITU zone or a society's abbreviation"},
    // ARRL International DX Contest rules, Exchange: W/VE stations send signal report and
    // state or province, DX stations signal report and power.
    {"ARRL-DX-CW", "a state, a province or the power"},
    {"ARRL-DX-SSB", "a state, a province or the power"},
    // CQ World-Wide 160-Meter Contest rules, Exchange: W/VE stations send signal report and
    // state or province, DX stations signal report and CQ zone.
    {"CQ-160-CW", "a state, a province or the CQ zone"},
    {"CQ-160-SSB", "a state, a province or the CQ zone"},
    // ARRL 160-Meter Contest rules, Contest Exchange: W/VE stations send signal report and
    // ARRL/RAC section, DX stations the signal report alone.
    {"ARRL-160", "an ARRL or RAC section"},
    // Japan International DX Contest rules, Exchange: JA stations send signal report and
    // prefecture number, all others signal report and CQ zone.
    {"JIDX-CW", "a prefecture number or the CQ zone"},
    {"JIDX-SSB", "a prefecture number or the CQ zone"},
}};

}  // namespace

std::string_view ExchangeInPlaceOfSerial(std::string_view contest) {
  for (const ContestRow& row : kContests) {
    if (SameUpperAscii(row.contest, contest)) return row.exchange;
  }
  return {};
}

std::optional<std::string_view> ContestOfHeaderLine(std::string_view line) {
  // Most lines are contact lines: they are told apart by their first letter.
  if (line.empty() || (line[0] != 'C' && line[0] != 'c')) return std::nullopt;
  return HeaderValueOf(line, "CONTEST:");
}

ContestSendsNoSerial::ContestSendsNoSerial(std::string_view contest, std::string_view exchange)
    : EInOutError(kErrorInvalidData, "CONTEST: " + Text(contest) + " sends " + Text(exchange) +
                                         ", not a serial number, so nothing was changed") {}

}  // namespace logconv
