/*
 * Talks to the printer over a serial port kept in server.device.serialLink. OpenSerialLink opens
 * it and ends the process when it cannot. SendSerialCommand wraps a command with SerialFrame,
 * writes it and polls the port, turning each batch of bytes into hex text with AppendAnswerText
 * until the end marker shows or a limit is hit. CloseSerialLink ends the link. Open and close
 * share EndLink, which leaves serialLink empty, so a command sent after a close is logged and
 * refused.
 */
#include "device/serial_link.h"

#include <cstdint>

namespace zorvane {

namespace {

// Drops what the printer still sends and closes the port (steps shared by the
// close and by an open that finds a link still open).
void EndLink(Server& server) {
  platform::SerialPort& port = *server.device.serialLink;
  // The three closing bytes go out one per write, with 25 ms after each; the port is then drained
  // and released.
  for (char byte : {'\x18', '\x17', '\x04'}) {
    port.Write(std::string(1, byte));
    server.clock.SleepMs(25);
  }
  port.Read(port.BytesWaiting());
  // Resetting the pointer closes the port and leaves serialLink empty, which SendSerialCommand and
  // CloseSerialLink both test.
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
  // The XOR starts at index 1, so it skips the leading 0x02 and covers the length byte, 0x21 and
  // the command.
  for (std::size_t i = 1; i < frame.size(); ++i) check ^= static_cast<std::uint8_t>(frame[i]);
  // Each half of the check becomes one byte: a check of 0x5B gives 0x35, then 0x3B.
  frame += static_cast<char>(0x30 + (check >> 4));
  frame += static_cast<char>(0x30 + (check & 0x0F));
  frame += '\x0A';
  return frame;
}

void AppendAnswerText(std::string& text, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Zero bytes leave no trace in the text, while SendSerialCommand still counts them as
    // received.
    if (byte == 0) continue;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
    text += ' ';
  }
}

void OpenSerialLink(Server& server) {
  if (server.device.serialLink) EndLink(server);
  Device& device = server.device;
  // A device-supplied opener, when one is set, takes the place of the platform one.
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
  const std::string givenUp = SerialLinkLogPrefix(server) + "raspuns incomplet la comanda \"" + command + "\" ";
  std::string answer;
  std::size_t received = 0;
  const std::int64_t start = server.clock.MonotonicMs();
  std::int64_t lastArrival = start;
  for (;;) {
    server.clock.SleepMs(250);
    // The end marker may begin with the last two bytes of the previous read ("0A 02 ").
    const std::size_t searchFrom = answer.size() < 6 ? 0 : answer.size() - 6;
    if (const std::size_t waiting = port->BytesWaiting(); waiting > 0) {
      const std::string bytes = port->Read(waiting);
      received += bytes.size();
      AppendAnswerText(answer, bytes);
      // The silence limit below counts from this moment, so a slow but steady answer is not cut
      // off by it.
      lastArrival = server.clock.MonotonicMs();
    } else if (server.clock.MonotonicMs() - lastArrival >= kSerialAnswerTimeoutMs) {
      server.log.WriteLog(givenUp + "dupa " + std::to_string(kSerialAnswerTimeoutMs / 1000) + " s fara date (" +
                          std::to_string(received) + " octeti primiti); nu se scrie nimic");
      return std::nullopt;
    }
    server.clock.SleepMs(25);
    if (answer.find(kSerialAnswerEnd, searchFrom) != std::string::npos) return answer;
    // The byte limit counts raw bytes as read, zeros included, not the length of the text.
    if (received > kSerialAnswerMaxBytes) {
      server.log.WriteLog(givenUp + "dupa " + std::to_string(received) + " octeti primiti, peste limita de " +
                          std::to_string(kSerialAnswerMaxBytes) + "; nu se scrie nimic");
      return std::nullopt;
    }
    // The overall limit counts from just before the first poll, whatever has arrived meanwhile.
    if (server.clock.MonotonicMs() - start >= kSerialAnswerTotalMs) {
      server.log.WriteLog(givenUp + "dupa " + std::to_string(kSerialAnswerTotalMs / 1000) + " s in total (" +
                          std::to_string(received) + " octeti primiti); nu se scrie nimic");
      return std::nullopt;
    }
  }
}

}  // namespace zorvane
