/*
 * OptFactoryArgs' special members, defaulted out of line, so construction, copying and destruction
 * go member by member.
 */
#include <nestcore/OptFactoryArgs.h>

namespace optimization {

OptFactoryArgs::OptFactoryArgs() = default;
OptFactoryArgs::OptFactoryArgs(const OptFactoryArgs& other) = default;
OptFactoryArgs& OptFactoryArgs::operator=(const OptFactoryArgs& other) = default;
OptFactoryArgs::~OptFactoryArgs() = default;

} // namespace optimization
