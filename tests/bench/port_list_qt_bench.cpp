// What the port dialog does every second while it is open: ask the system for
// its serial ports, read the program folder's COM links and build the rows.
// The folder holds all 255 links (the most it can); the rows are built for 32
// ports, more than a machine has.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "board/port_list.h"
#include "platform/com_port_links.h"
#include "platform/qt/qt_serial_port_list.h"
#include "../support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

void SystemSerialPorts(benchmark::State& state) {
  vantrel::QtSerialPortList ports;
  for (auto _ : state) benchmark::DoNotOptimize(ports.AvailablePorts());
}
BENCHMARK(SystemSerialPorts)->Unit(benchmark::kMicrosecond);

void LinksAndRows(benchmark::State& state) {
  vantrel::fixtures::TempFolder folder;
  std::vector<vantrel::SerialPortInfo> ports;
  for (int i = 0; i < 32; ++i) {
    const std::string device = folder.File("ttyUSB" + std::to_string(i));
    vantrel::fixtures::WriteBytes(device, "");
    ports.push_back({device, "FT232R USB UART", "FTDI", "A5028" + std::to_string(i), 0x0403, 0x6001});
  }
  for (int number = 1; number <= 255; ++number) {
    fs::create_symlink(ports[static_cast<std::size_t>(number % 32)].device, folder.Path() / ("COM" + std::to_string(number)));
  }
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::PortListRows(ports, vantrel::ReadComLinks(folder.Path())));
}
BENCHMARK(LinksAndRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
