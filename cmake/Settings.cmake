# Settings of the system with their build-time defaults; rezazazu.ini beside the program overrides them.
set(REZAZAZU_PING_HOST "www.baidu.com" CACHE STRING "Host pinged to check that the network is reachable")
