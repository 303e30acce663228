<html>
<head><title>Driving Directions</title></head>
<body>
<table><tr><td><a href="/">Home</a></td><td><a href="/maps">Maps</a></td></tr></table>
<table class="directions">
<tbody>
<tr><td><b>Maneuvers</b></td><td><b>Distance</b></td></tr>
<tr><td>1:</td><td>Start out going <b>south</b> on HARBOUR RD toward PIER ST.</td><td>0.3&nbsp;miles</td></tr>
<tr><td>2:</td><td>Turn RIGHT onto LIGHTHOUSE LN.</td><td>1.1&nbsp;miles</td></tr>
<tr><td>3:</td><td>Take the ramp onto COAST HWY N &amp; keep left.</td><td>12.6&nbsp;miles</td></tr>
<tr><td>4:</td><td>Turn LEFT onto GARDEN WAY.</td><td>0.4&nbsp;miles</td></tr>
<tr><td>5:</td><td>End at 9 Garden Way</td><td><a href="/map?x=5">Map</a></td></tr>
</tbody>
</table>
<p>Total Est. Time: 22 minutes</p>
Need a place to stay?
<p><a href="/hotels">Find hotels</a></p>
</body></html>
