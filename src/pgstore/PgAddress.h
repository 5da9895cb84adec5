#pragma once

// A store's address as messages may show it. A libpq URI can carry the password (in its user
// information or as ?password=), and messages reach logs, terminals and job reports: they name
// the scheme, host, port and database only.

#include <string>
#include <string_view>

namespace korvel::pg {

// "postgresql://user:secret@host:5432/db?sslmode=require" -> "postgresql://host:5432/db". Text
// without "://" is a file name and comes back as it is.
std::string RedactedAddress(std::string_view address);

// `message` with every occurrence of `secret` (a password) replaced by "***": libpq's own words
// may quote the piece of the address they could not read.
std::string WithoutSecret(std::string message, std::string_view secret);

}  // namespace korvel::pg
