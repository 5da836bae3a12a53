#pragma once

class CServerTable;
struct ServerRecord;

// The one way a server record is deleted. Every holder of record pointers
// (query sockets, the selection, the rcon server, buddy links, list rows)
// registers a removal listener on the table (CServerTable::AddRemovalListener)
// and lets go of the record there, so nothing is left pointing at freed memory.
// The server manager takes this path over as its removal entry point.
bool RemoveServerRecord(CServerTable& table, ServerRecord* record);
