#include <iostream>

int main() {
  std::cout << "vprinter\n";
  return 0;
}
