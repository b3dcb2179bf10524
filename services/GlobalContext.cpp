/*
 * Holds a plain pointer and owns nothing; the setter must clear it in time.
 */
#include "services/GlobalContext.h"

namespace Brindle {
namespace {
IContext* g_CONTEXT = nullptr;
}

IContext* GlobalContext::Get() {
  return g_CONTEXT;
}

void GlobalContext::Set(IContext* context) {
  g_CONTEXT = context;
}

}  // namespace Brindle
