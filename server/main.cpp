// telvira-server: see `--help` for the settings.
#include <cstdio>
#include <iostream>

#include "server/catatan.hpp"
#include "server/server.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> argumen(argv + 1, argv + argc);
  for (auto& a : argumen)
    if (a == "--help" || a == "-h") return std::fputs(server::bantuan().c_str(), stdout), 0;
  server::Pengaturan p;
  std::string galat;
  if (!server::baca_pengaturan(argumen, p, galat)) {
    std::fprintf(stderr, "telvira-server: %s\n%s", galat.c_str(), server::bantuan().c_str());
    return 2;
  }
  const int thread = server::jumlah_thread(p);
  boost::asio::io_context io(thread);
  server::Server srv(io, p);
  if (!srv.mulai()) return 1;
  std::printf("PORT %u\n", static_cast<unsigned>(srv.port()));
  std::fflush(stdout);
  boost::asio::signal_set sinyal(io, SIGINT, SIGTERM);
  sinyal.async_wait([&](boost::system::error_code ec, int) {
    if (!ec) srv.hentikan();
  });
  // Threads as set, or (the default) as many as the load asks for, up to the cores given.
  if (p.thread > 0) server::jalankan(io, thread, p.jeda_baca_ms);
  else server::jalankan_menyesuaikan(io, thread, p.jeda_baca_ms);
  return 0;
}
