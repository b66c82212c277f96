-- What the chosen asset units (sAssetId) hold of one security.
select f.l_fund_id, fi.vc_fund_name, f.l_asset_id, a.vc_asset_name, f.vc_inter_code, s.vc_report_code, s.vc_stock_name, m.vc_market_name,
       s.vc_international_code, s.vc_ric_code, s.vc_sedol_code, s.vc_cusip_code, s.vc_bloomberg_code,
       sum(f.l_current_amount) amount
  from tunitstock f
  left join tasset a on a.l_asset_id = f.l_asset_id
  left join tfundinfo fi on fi.l_fund_id = f.l_fund_id
  left join tstockinfo s on s.vc_inter_code = f.vc_inter_code
  left join tmarketinfo m on m.c_market_no = s.c_market_no
 where f.vc_inter_code = :vc_inter_code {sAssetId:filter|}
 group by f.l_fund_id, fi.vc_fund_name, f.l_asset_id, a.vc_asset_name, f.vc_inter_code, s.vc_report_code, s.vc_stock_name, m.vc_market_name,
          s.vc_international_code, s.vc_ric_code, s.vc_sedol_code, s.vc_cusip_code, s.vc_bloomberg_code
having sum(f.l_current_amount) <> 0
 order by f.l_fund_id, f.l_asset_id
