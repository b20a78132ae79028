#include "device/serial_link.h"

#include <cstdint>

namespace zorvane {

namespace {

// Drops what the printer still sends and closes the port (steps shared by the
// close and by an open that finds a link still open).
void EndLink(Server& server) {
  platform::SerialPort& port = *server.device.serialLink;
  for (char byte : {'\x18', '\x17', '\x04'}) {
    port.Write(std::string(1, byte));
    server.clock.SleepMs(25);
  }
  port.Read(port.BytesWaiting());
  server.device.serialLink.reset();
}

std::string SerialLinkLogPrefix(const Server& server) { return "Legatura seriala " + server.device.portName + ": "; }

}  // namespace

std::string SerialFrame(std::string_view command) {
  std::string frame;
  frame += '\x02';
  frame += static_cast<char>(0x22 + command.size());
  frame += '\x21';
  frame += command;
  std::uint8_t check = 0;
  for (std::size_t i = 1; i < frame.size(); ++i) check ^= static_cast<std::uint8_t>(frame[i]);
  frame += static_cast<char>(0x30 + (check >> 4));
  frame += static_cast<char>(0x30 + (check & 0x0F));
  frame += '\x0A';
  return frame;
}

void AppendAnswerText(std::string& text, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 0) continue;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
    text += ' ';
  }
}

void OpenSerialLink(Server& server) {
  if (server.device.serialLink) EndLink(server);
  Device& device = server.device;
  device.serialLink = device.openSerialPort
                          ? device.openSerialPort(device.portName, device.baudRate)
                          : platform::OpenSerialPort(device.portName, device.baudRate, server.workingFolder);
  if (!device.serialLink) {
    platform::BoxRequest box;
    box.title = "Eroare";
    box.text = "Configurare COM/PORT Incorecta\r\nInchidem Aplicatia";
    server.ui.ShowBox(box, server.clock);
    server.ui.EndProcessNow(1);
  }
  server.clock.SleepMs(250);
}

void CloseSerialLink(Server& server) {
  if (server.device.serialLink) EndLink(server);
}

std::optional<std::string> SendSerialCommand(Server& server, const std::string& command) {
  platform::SerialPort* port = server.device.serialLink.get();
  if (!port) {
    server.log.WriteLog(SerialLinkLogPrefix(server) + "nu este deschisa; comanda \"" + command + "\" nu s-a trimis");
    return std::nullopt;
  }
  if (!port->Write(SerialFrame(command))) {
    server.log.WriteLog(SerialLinkLogPrefix(server) + "comanda \"" + command + "\" nu s-a putut trimite");
    return std::nullopt;
  }
  server.clock.SleepMs(25);
  std::string answer;
  std::int64_t lastArrival = server.clock.MonotonicMs();
  do {
    server.clock.SleepMs(250);
    if (const std::size_t waiting = port->BytesWaiting(); waiting > 0) {
      AppendAnswerText(answer, port->Read(waiting));
      lastArrival = server.clock.MonotonicMs();
    } else if (server.clock.MonotonicMs() - lastArrival >= kSerialAnswerTimeoutMs) {
      server.log.WriteLog(SerialLinkLogPrefix(server) + "raspuns incomplet la comanda \"" + command + "\" dupa " +
                          std::to_string(kSerialAnswerTimeoutMs / 1000) + " s fara date (" +
                          std::to_string(answer.size() / 3) + " octeti primiti); nu se scrie nimic");
      return std::nullopt;
    }
    server.clock.SleepMs(25);
  } while (answer.find(kSerialAnswerEnd) == std::string::npos);
  return answer;
}

}  // namespace zorvane
