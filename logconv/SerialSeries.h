// Which series a contact line's serial number belongs to, for logs whose contest rules give
// each band (CQ WPX multi-two) or each transmitter its own series.
#pragma once

#include <optional>
#include <string_view>

#include "logconv/QsoLine.h"
#include "logconv/Text.h"

namespace logconv {

enum class SerialSeries {
  kWholeLog,        // one series over the whole log
  kPerBand,         // one series per band, from the frequency field
  kPerTransmitter,  // one series per transmitter ID, the line's last field
};

// The band of a contact line's frequency field as Cabrillo writes it: kHz on the HF bands
// ("14025" is 20m) and from 50 MHz up, or a band designator there ("144", "1.2G", "LIGHT");
// none for a field that lies in no band.
std::optional<std::string_view> BandOfFrequency(std::string_view field);

// The transmitter ID of a contact line: its last field, when that is one digit and follows the
// received exchange (multi-two and multi-transmitter logs carry it); none otherwise.
std::optional<char> TransmitterOf(const Text& line, const ContactFields& fields);

}  // namespace logconv
