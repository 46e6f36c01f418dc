/* Resource ids of the Windows program file; read by windres and by C++. */
#ifndef JADWAL_RESOURCE_IDS_H
#define JADWAL_RESOURCE_IDS_H

#define JADWAL_IDI_APP 1
#define JADWAL_IDR_BACKGROUND 101

#endif
