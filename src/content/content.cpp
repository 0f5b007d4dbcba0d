#include "content/content.h"

#include "content/runtime_demo.h"

void RegisterContent() { RegisterRuntimeDemo(); }

std::string DefaultScene() { return "RuntimeDemo"; }
