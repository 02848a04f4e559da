// The single-byte separators of the protocol's message text, shared by every subsystem. They are
// character arrays so that they concatenate with std::string and compare with it directly.
#pragma once

inline constexpr char SEPERATOR_ELEMENT[] = "\x01";     // between the fields of a message
inline constexpr char SEPERATOR_ARRAY[] = "\x02";       // between the records of a list in one field
inline constexpr char SEPERATOR_DIFF_ARRAY[] = "\x03";  // between the groups of a larger payload
inline constexpr char SEPERATOR_MID[] = "\x04";         // between a message's header and its fields
inline constexpr char SEPERATOR_N5[] = "\x05";          // carries no structure; only rendered in logs
