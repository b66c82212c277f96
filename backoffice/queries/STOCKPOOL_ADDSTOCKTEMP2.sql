-- The markets the stock-pool engine maps market names onto.
select vc_market_name, c_market_no from tmarketinfo order by c_market_no
