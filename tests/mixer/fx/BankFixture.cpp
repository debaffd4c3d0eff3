/*
 * Gives the faked clock, processor speed and settings their single storage.
 */
#include "BankFixture.h"

DWORD FakeEnvironment::now = 0;
DWORD FakeEnvironment::mhz = 0;
std::map<std::string, std::string> FakeEnvironment::settings;
