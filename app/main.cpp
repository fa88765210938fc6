#include "engine/core/Log.h"

int main() {
    Engine::Log::Info("gobble");
    return 0;
}
