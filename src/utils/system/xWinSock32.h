#pragma once
// TxWinSock32: the local host's IPv4 addresses through the resolver.

#include <QString>

class TStrings;

class TxWinSock32 {
public:
    TxWinSock32() = delete;

    // The first IPv4 address the host name resolves to; "" when it does not resolve.
    static QString GetLocalIP();
    // Clears AList and adds every IPv4 address of the host name, in the
    // resolver's order; false (the list untouched) when it does not resolve.
    static bool GetLocalIpList(TStrings& AList);
};
