/*
 * Defines the one Inst reference that all including files share.
 */
#include "framework/Log.h"

namespace SystemLog {
Engine::Ref<Log> Log::Inst;
}
