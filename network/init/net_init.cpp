#include "network/init/net_init.h"

namespace network
{
namespace init
{

namespace
{
int s_setupRuns = 0;
int s_cleanupRuns = 0;
} // namespace

int Init::init_cnt = 0;

int setup()
{
    ++s_setupRuns;
    return 0;
}

void cleanup()
{
    ++s_cleanupRuns;
}

Init::Init()
{
    if (init_cnt++ == 0)
        setup();
}

Init::~Init()
{
    if (--init_cnt == 0)
        cleanup();
}

int Init::SetupRuns()
{
    return s_setupRuns;
}

int Init::CleanupRuns()
{
    return s_cleanupRuns;
}

namespace
{
// Built during static initialisation, before the program's own code runs.
Init initializer;
} // namespace

} // namespace init
} // namespace network
