// Which series a contact line's serial number belongs to, for logs whose contest rules give
// each band or each transmitter its own series. CQ WPX Contest rules, Exchange: Multi-Two,
// Multi-Unlimited and Multi-Distributed entrants use separate serial number sequences on each
// band.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "logconv/base/Text.h"
#include "logconv/cabrillo/QsoLine.h"

namespace logconv {

enum class SerialSeries {
  kWholeLog,        // one series over the whole log
  kPerBand,         // one series per band, from the frequency field
  kPerTransmitter,  // one series per transmitter ID, the line's last field
};

// Every kind, in the order the reports name them.
inline constexpr std::array<SerialSeries, 3> kSerialSeriesKinds{
    SerialSeries::kWholeLog, SerialSeries::kPerBand, SerialSeries::kPerTransmitter};

// The largest serial number a run begins with, and the largest an old group is read as: a
// longer run of digits is no serial number any contest sends.
inline constexpr std::int64_t kLargestFirstSerial = 999999999;

// A series of serial numbers as it stands, or as a run writes it: its name ("20m", "0", or
// empty for the whole log) and its first and last numbers.
struct SeriesRange {
  Text name;
  std::int64_t first = 0;
  std::int64_t last = 0;
  bool operator==(const SeriesRange&) const = default;
};

// The number a seventh field holds, compared as a number ("0013" is 13): digits alone, up to
// kLargestFirstSerial; none for any other field.
std::optional<std::int64_t> SerialValueOf(std::string_view group);

// The band of a contact line's frequency field as Cabrillo writes it: kHz on the HF bands
// ("14025" is 20m) and from 50 MHz up, or a band designator there ("144", "1.2G", "LIGHT");
// none for a field that lies in no band.
std::optional<std::string_view> BandOfFrequency(std::string_view field);

// The transmitter ID of a contact line: its last field, when that is one digit and follows the
// received exchange (multi-two and multi-transmitter logs carry it); none otherwise.
std::optional<char> TransmitterOf(const Text& line, const ContactFields& fields);

// The name of the series of this kind that the line belongs to: empty for the whole log, its
// band, or its transmitter ID (a view into the line); none when it belongs to no series of the
// kind.
std::optional<std::string_view> SeriesNameOf(SerialSeries kind, const Text& line,
                                             const ContactFields& fields);

// The frequency field of a contact line; empty for a line without fields.
std::string_view FrequencyOf(const Text& line, const ContactFields& fields);

}  // namespace logconv
