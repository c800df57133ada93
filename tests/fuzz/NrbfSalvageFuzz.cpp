// Any bytes to the salvage reader the save tool uses on kept files: never a crash, a hang or a
// read out of bounds, and it never claims more members than the class record declares.
#include "serialization/NrbfSalvage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Engine::Nrbf::Salvage s = Engine::Nrbf::SalvageRoot({data, size});
    if (s.members.size() > s.declaredMembers) std::abort();
    if (s.stoppedBecause.empty() && s.members.size() != s.declaredMembers) std::abort();
    return 0;
}
