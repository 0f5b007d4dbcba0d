#include "platform/render/render_module.h"

bool StartRenderModule(const RenderSettings&) { return true; }

void StopRenderModule() {}
