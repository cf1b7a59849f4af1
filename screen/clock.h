// The performance counter as milliseconds: for the spans the picture and the freeze report.
#pragma once

double NowMs();
