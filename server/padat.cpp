#include "server/padat.hpp"

#include <utility>  // before Asio (Boost 1.74 misses it)

#include <boost/beast/zlib/deflate_stream.hpp>

namespace server {

namespace zlib = boost::beast::zlib;

std::shared_ptr<const std::string> kempis_pesan(std::string_view isi) {
  // Level 1: the relay compresses every list of a period on its one thread, under the world's
  // lock; level 6 saved a few percent more bytes and stalled the relay at 3000 players.
  zlib::deflate_stream z;
  z.reset(1, 15, 8, zlib::Strategy::normal);
  std::string keluar(z.upper_bound(isi.size()) + 16, '\0');
  zlib::z_params zs;
  zs.next_in = isi.data();
  zs.avail_in = isi.size();
  zs.next_out = keluar.data();
  zs.avail_out = keluar.size();
  boost::system::error_code ec;
  z.write(zs, zlib::Flush::sync, ec);
  if ((ec && ec != zlib::error::need_buffers) || zs.avail_in != 0 || zs.total_out < 4) return nullptr;
  keluar.resize(zs.total_out);
  if (keluar.compare(keluar.size() - 4, 4, std::string_view("\x00\x00\xff\xff", 4)) != 0) return nullptr;
  keluar.resize(keluar.size() - 4);
  return std::make_shared<const std::string>(std::move(keluar));
}

bool tawaran_kempis_cocok(std::string_view ekstensi) {
  // Only the first offer counts (as the library reads it); a cap on the server's window would
  // need a compressor of its own per socket.
  const auto awal = ekstensi.find("permessage-deflate");
  if (awal == std::string_view::npos) return false;
  auto tawaran = ekstensi.substr(awal);
  tawaran = tawaran.substr(0, tawaran.find(','));
  const auto batas = tawaran.find("server_max_window_bits");
  if (batas == std::string_view::npos) return true;
  auto nilai = tawaran.substr(batas + std::string_view("server_max_window_bits").size());
  while (!nilai.empty() && (nilai.front() == ' ' || nilai.front() == '=' || nilai.front() == '"')) nilai.remove_prefix(1);
  return nilai.substr(0, 2) == "15";  // the full window, as some clients spell out
}

}  // namespace server
