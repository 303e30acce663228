<html>
<head>
<title>Catalogue: New and Updated Software for Palm OS</title>
</head>
<body>
<div id="nav_top"><a href="/">Home</a> | <a href="/search.cfm">Search</a></div>
<div class="section">New Software</div>
<div class="list_full">
<table>
<tr><td>#</td><td>Software Title</td></tr>
<tr><td align="center">1</td><td nowrap><img src="/img/new.gif"> NEW</td><td><div class="order"><div class="title"><a href="/index.cfm?fuseaction=software.showsoftware&prodID=701">Harbour Tides</a> - Utilities</div><div class="description">Tide tables and moon phases for 40 harbours.</div><div class="price">$7.95</div>| Downloads: 311 | Be the first to rate it</div><a href="/index.cfm?prodID=701&fuseaction=software.redirector&file=tides.prc&type=zip">Download</a> now</td><td align=left><img src="/img/stars0.gif"> 0 votes</td></tr>
<tr><td align="center">2</td><td><div class="order"><div class="title">Knot Guide</div><div class="description">Forty knots, step by step.</div><a href="/index.cfm?prodID=702&fuseaction=software.redirector&file=knots.prc&type=zip">Get it</a> today</div></td></tr>
<tr><td align="center">3</td><td>Chart Plotter Lite</td></tr>
<tr><td align="center">4</td><td>Garden Planner</td></tr>
<tr><td align="center">5</td><td>Signal Flags</td></tr>
</table>
</div>
<div class="section">Updated Software</div>
<div class="list_full">
<table>
<tr><td align="center">1</td><td>Lighthouse Log 2.3</td></tr>
<tr><td align="center">2</td><td>Ferry Times 1.8</td></tr>
</table>
</div>
<div id="footer"><a href="/about.cfm">About</a></div>
</body>
</html>
