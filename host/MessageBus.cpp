/*
 * Looks the bus up in the running engine on every call.
 */
#include "host/MessageBus.h"

#include "host/Engine.h"

namespace host {

MessageBus& Messages() {
  return Engine::Instance().State<MessageBus>();
}

}  // namespace host
