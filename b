polmea voluntary_ctxt_switches:	1223
QXcbEventQueue voluntary_ctxt_switches:	129
SDLAudioP2 voluntary_ctxt_switches:	438
QDBusConnection voluntary_ctxt_switches:	2
Thread (pooled) voluntary_ctxt_switches:	4
Thread (pooled) voluntary_ctxt_switches:	5
Thread (pooled) voluntary_ctxt_switches:	3
Thread (pooled) voluntary_ctxt_switches:	4
