#pragma once
// A message's payload compressed for the WebSocket "permessage-deflate" extension, once, for
// every socket that negotiated it without context takeover: each message is a deflate stream
// of its own, so one compressed copy fits every receiver.
#include <memory>
#include <string>
#include <string_view>

namespace server {

// The compressed payload (the trailing 00 00 ff ff left off, as the extension wants), or
// nothing when compressing fails.
std::shared_ptr<const std::string> kempis_pesan(std::string_view isi);

// Whether the client's offer (its Sec-WebSocket-Extensions) can take messages compressed with a
// full window: a permessage-deflate offer that does not cap the server's window below 15 bits.
bool tawaran_kempis_cocok(std::string_view ekstensi);

}  // namespace server
