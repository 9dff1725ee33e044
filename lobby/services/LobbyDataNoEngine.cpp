// The store in builds without the connection engine (the portable build of
// the protocol code): nothing there creates an engine, so there is nothing to
// close on the way out.
#include "LobbyData.h"

void CLobbyData::ReleaseConnections() {}
